#pragma once

// "Today" for the whole program, so that tests can run on a fixed date.

#include <QDate>

#include <optional>

QDate today();
// Fix the date today() answers, or go back to the system clock with nullopt.
void setToday(std::optional<QDate> fixed);
