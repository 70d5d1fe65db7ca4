/*
 * Answers today's date from the date fixed by setToday, or else from the system clock.
 */
#include "data/Utoday.h"

namespace {
std::optional<QDate> fixedToday;
}

QDate today()
{
    return fixedToday ? *fixedToday : QDate::currentDate();
}

void setToday(std::optional<QDate> fixed)
{
    fixedToday = fixed;
}
