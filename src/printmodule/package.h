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

// What the folder lacks to be a print package, as the operator is told; nothing when it is
// one. Reads only: a folder that is no package is left exactly as it was.
std::optional<platform::Notice> packageProblem(const QString& folder);

} // namespace orb::printmodule
