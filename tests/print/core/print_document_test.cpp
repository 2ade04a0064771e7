// A job on the PDF target reaches its file whole or not at all: on a full disk, or when the job is dropped, an
// older file of the same name stays byte for byte and no copy is left beside it; a failure names the file and
// the full disk.

#include "print/core/print_document.h"
#include "print/core/printer.h"

#include "common/full_disk.h"
#include "common/pdf_text.h"
#include "common/test_files.h"

#include <QDir>
#include <QPrinter>
#include <QScopedValueRollback>
#include <QTemporaryDir>

#include <gtest/gtest.h>


namespace {

class PdfJobTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(printer.Select(PdfPrinterName));
        printer.Device().setOutputFileName(path);
        writeFile(path, older);
    }

    // Three pages, each with its number in words, so that the file is larger than the room of a small disk.
    bool Print(TPrintDocument& document) {
        if (!document.Begin()) return false;
        document.Canvas().setFont(QFont(QStringLiteral("IPAGothic"), 24));
        for (int page = 1; page <= 3; ++page) {
            if (page > 1) document.NewPage();
            document.Canvas().drawText(1000, 1000, QStringLiteral("ページ%1").arg(page));
        }
        return document.End();
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("給与明細書.pdf"));
    const QByteArray older = "%PDF-1.4 an older report of the same name";
    TPrinter printer;
};

TEST_F(PdfJobTest, AFullDiskKeepsTheOlderFileAndSaysSo) {
    const struct {
        const char* disk;
        TDiskCalls calls;
    } cases[] = {
        {"room for 1,000 bytes", DiskWithRoomFor(1000)},
        {"no room at all", DiskWithRoomFor(0)},
        {"no new file can be made", DiskWithNoFreeInodes()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.disk);
        const QScopedValueRollback full(Disk, c.calls);
        TPrintDocument document(printer);
        EXPECT_FALSE(Print(document));
        EXPECT_EQ(document.Error(), QStringLiteral("PDFファイルに書き込めません。\r%1\rディスクの空き容量が足りません。").arg(path));
        EXPECT_EQ(readFile(path), older);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("給与明細書.pdf")});
    }
}

TEST_F(PdfJobTest, ASoundJobReplacesTheOlderFile) {
    TPrintDocument document(printer);
    ASSERT_TRUE(Print(document)) << document.Error().toStdString();
    const TPdfText pdf = ReadPdfText(path);
    ASSERT_EQ(pdf.Pages.size(), 3);
    EXPECT_EQ(pdf.Find(QStringLiteral("ページ3"), 3).size(), 1);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("給与明細書.pdf")});
}

TEST_F(PdfJobTest, ADroppedJobLeavesTheOlderFile) {
    TPrintDocument document(printer);
    ASSERT_TRUE(document.Begin());
    document.Canvas().drawText(1000, 1000, QStringLiteral("ページ1"));
    document.Abort();
    EXPECT_EQ(readFile(path), older);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("給与明細書.pdf")});
}

}  // namespace
