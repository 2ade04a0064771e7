/*
 * Turns the host's input method off for a window, dropping any composition and hiding it; the
 * half-width katakana and reading requests always answer false.
 */
#include "platform/ui/input_method.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QWidget>

void CloseInputMethod(QWidget* window) {
    window->setAttribute(Qt::WA_InputMethodEnabled, false);
    QInputMethod* inputMethod = QGuiApplication::inputMethod();
    inputMethod->reset();
    inputMethod->hide();
}

bool RequestHalfWidthKatakana(QWidget* /*field*/) {
    return false;
}

bool LastConversionReading(QWidget* /*field*/, QString& /*reading*/) {
    return false;
}
