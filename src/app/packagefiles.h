#pragma once
// The files of a print package as the windows working in one find and store them: the raffle
// window and the designer take their pictures from the package by bare name. It sits in app,
// under every subsystem that works in a package; the print module adds its start-up on top.

#include <QString>

namespace orb::app {

// The one way a package file is found: `name` must be a bare file name (no separator, no
// "..", not absolute); the file of that name in `folder`, matched in any case, or empty when
// there is none. A stored path of the computer that wrote the package therefore finds nothing.
QString packageFile(const QString& folder, const QString& name);

// How a picture chosen in the module is stored: the bare name when it lies directly in the
// package folder (so the package still finds it when copied elsewhere), else the path as chosen.
QString storedPictureName(const QString& folder, const QString& chosenPath);

} // namespace orb::app
