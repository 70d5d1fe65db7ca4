#pragma once

// The transfer commands of quindle-cli: carrying a show to and from a RallyData folder or a
// zip archive, and importing the master tables of the first version. Each answers as every
// command does: 0 done, 1 could not, 2 not understood.

#include <QStringList>

// transfer to|from --home H (--folder DIR | --zip FILE) [--show N] [--yes]
int transferCommand(const QStringList& args);

// import-v1 --home H --from DIR [--tables dogs,owners,judges,mail,showdates]
int importV1Command(const QStringList& args);
