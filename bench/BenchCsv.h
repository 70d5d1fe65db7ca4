#pragma once

// Writing the online-entry files the import benchmarks read: a cell quoted as a spreadsheet
// export quotes it, and items taken in turn from a fixed list.

#include <QString>

#include <cstddef>

template <typename T, std::size_t N>
const T& nth(const T (&items)[N], int i)
{
    return items[static_cast<std::size_t>(i) % N];
}

inline QString csvCell(const QString& text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}
