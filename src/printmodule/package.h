#pragma once
// The print package as the module meets it: the folder it runs in, the files the package
// names by bare name, and the check that a folder is a package at all.

#include "platform/services/notice.h"

#include <QString>
#include <optional>

namespace orb::printmodule {

// The module's own texts.
inline QString moduleTitle() { return QStringLiteral("Orbalume 5.0 - Módulo Compacto de Impressão"); }
inline QString moduleLine() { return QStringLiteral("Módulo Compacto de Impressão"); }
// The maker's telephone, on the main window's contact line and the designer's caption.
inline QString contactPhone() { return QStringLiteral("(11) 4002-8922"); }

// A package folder with its trailing separator, so every path built from it stays inside.
QString moduleFolder(const QString& folder);

// The one way a package file is found: `name` must be a bare file name (no separator, no
// "..", not absolute); the file of that name in `folder`, matched in any case, or empty when
// there is none. A stored path of the computer that wrote the package therefore finds nothing.
QString packageFile(const QString& folder, const QString& name);

// How a picture chosen in the module is stored: the bare name when it lies directly in the
// package folder (so the package still finds it when copied elsewhere), else the path as chosen.
QString storedPictureName(const QString& folder, const QString& chosenPath);

// What the folder lacks to be a print package, as the operator is told; nothing when it is
// one. Reads only: a folder that is no package is left exactly as it was.
std::optional<platform::Notice> packageProblem(const QString& folder);

} // namespace orb::printmodule
