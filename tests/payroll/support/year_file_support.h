#pragma once
// Yearly pay data files made by tests.

#include <QString>

#include <functional>

// The yearly file of an era year in the data folder.
QString yearFile(const char* era, int year);

// Saves period p of the yearly file path with records made by fill; the file is made when missing.
void savePeriod(const QString& path, int period, const std::function<void()>& fill);
