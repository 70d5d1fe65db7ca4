# The Debian package (cpack in a build folder; scripts/package makes it from a release build).
# Its dependencies are read from the libraries the programs link, by dpkg-shlibdeps.

set(QUINDLE_MAINTAINER "Quindle Trial Secretary maintainers <maintainers@quindle.org>"
    CACHE STRING "Maintainer named in the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quindle)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "secretary's program for rally obedience dog trials")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${QUINDLE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The reports ask for Arial and Courier New, which resolve to their metric twins in
# fonts-liberation2; e-mail goes out through xdg-email.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, xdg-utils")
# The summary above is the description's first line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Quindle Trial Secretary keeps the dogs, owners, judges and breeds of a rally
obedience club from show to show. It defines a show, takes the entries,
numbers the teams, assigns the judges, prints the judge's books, gate sheets
and labels, takes the scores after each run, ranks them, prints placements
and ribbons, confirms entries to exhibitors and carries a show to another
computer.
.
The package holds the desktop program (quindle) and its command-line
companion (quindle-cli).")

include(CPack)
