#include "common/pdf_text.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double MmPerPoint = 25.4 / 72;

double Attribute(const QString& element, const QString& name) {
    const QRegularExpression pattern(name + QStringLiteral("=\"([-0-9.]+)\""));
    return pattern.match(element).captured(1).toDouble();
}

}  // namespace

QList<TPdfWord> TPdfText::Find(const QString& text, int page) const {
    QList<TPdfWord> found;
    for (const TPdfWord& word : Words) {
        if (word.Text == text && (page == 0 || word.Page == page)) found.append(word);
    }
    return found;
}

QString TPdfText::PageText(int page) const {
    QStringList texts;
    for (const TPdfWord& word : Words) {
        if (word.Page == page) texts.append(word.Text);
    }
    return texts.join(QLatin1Char(' '));
}

::testing::AssertionResult WordAt(const TPdfText& pdf, int page, const QString& text, double x, double y,
                                  double tolerance) {
    QStringList seen;
    for (const TPdfWord& word : pdf.Find(text, page)) {
        if (std::abs(word.Box.left() - x) <= tolerance && std::abs(word.Box.top() - y) <= tolerance) {
            return ::testing::AssertionSuccess();
        }
        seen << QStringLiteral("(%1, %2)").arg(word.Box.left(), 0, 'f', 2).arg(word.Box.top(), 0, 'f', 2);
    }
    const QString found = seen.isEmpty() ? QStringLiteral("nowhere") : seen.join(QLatin1Char(' '));
    return ::testing::AssertionFailure() << text.toStdString() << " not at (" << x << ", " << y << ") on page " << page
                                         << "; found at " << found.toStdString();
}

TPdfText ReadPdfText(const QString& path) {
    TPdfText result;
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed on " << path.toStdString() << ": "
                      << process.readAllStandardError().toStdString();
        return result;
    }
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    const QRegularExpression element(QStringLiteral("<(page|word)([^>]*)>([^<]*)"));
    for (auto match = element.globalMatch(html); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        const QString attributes = m.captured(2);
        if (m.captured(1) == QLatin1String("page")) {
            result.Pages.append({Attribute(attributes, QStringLiteral("width")) * MmPerPoint,
                                 Attribute(attributes, QStringLiteral("height")) * MmPerPoint});
            continue;
        }
        TPdfWord word;
        word.Page = static_cast<int>(result.Pages.size());
        word.Text = QTextDocumentFragment::fromHtml(m.captured(3)).toPlainText();
        word.Box = QRectF(QPointF(Attribute(attributes, QStringLiteral("xMin")), Attribute(attributes, QStringLiteral("yMin"))) * MmPerPoint,
                          QPointF(Attribute(attributes, QStringLiteral("xMax")), Attribute(attributes, QStringLiteral("yMax"))) * MmPerPoint);
        result.Words.append(word);
    }
    return result;
}

QString ReadPdfTitle(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {path});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        ADD_FAILURE() << "pdfinfo failed on " << path.toStdString();
        return {};
    }
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String("Title:"))) return line.mid(6).trimmed();
    }
    return {};
}

QImage RenderPdfPage(const QString& path, int page, int dpi) {
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("page"));
    QProcess process;
    process.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                               QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                               QString::number(page), QStringLiteral("-singlefile"), path, stem});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) return {};
    return QImage(stem + QStringLiteral(".png"));
}
