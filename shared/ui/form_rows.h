#pragma once
// Small pieces of a window's layout: named radio buttons and check boxes, captions, a line of widgets and
// caption-field rows.

#include <QString>

#include <initializer_list>
#include <utility>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QRadioButton;
class QWidget;

// Controls with the object names the code and the tests look them up by.
QRadioButton* Radio(const char* name, const QString& caption);
QCheckBox* Check(const QString& name, const QString& caption);

QLabel* Caption(const QString& text);

// The widgets side by side, flush left.
QWidget* Row(std::initializer_list<QWidget*> widgets);

// One row a pair: the caption in column 0, the field in column 1, from the grid's first row on.
void AddCaptionRows(QGridLayout* grid, std::initializer_list<std::pair<QString, QWidget*>> rows);

// A group box of caption-field rows.
QGroupBox* Rows(const QString& title, std::initializer_list<std::pair<QString, QWidget*>> rows);
