// Writes a listing as the list windows save it, with every formatting the listings use, for a
// word processor to read back: rtf_sample OUT.rtf

#include "paperwork/list/Urtfwrite.h"

#include <QFile>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: rtf_sample OUT.rtf\n");
        return 2;
    }
    Listing listing;
    listing.beginListing(QStringLiteral("Volunteer Workers Listing"), 14);
    listing.addSubTitle(QStringLiteral("Club {Braces} \\ Back – Zoë"));
    listing.addColumnHeader(10, {150, 300}, {QStringLiteral("Name"), QStringLiteral("Job"), QStringLiteral("Phone")});
    listing.beginBody();
    listing.setFamily(kCourierNew);
    listing.setSize(9);
    listing.addRecord({QStringLiteral("Müller {x} \\y"), QStringLiteral("Ring steward"), QStringLiteral("555-0101")},
                      {25, 20, 10});
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(writeRtf(listing)) < 0)
        return 1;
    return 0;
}
