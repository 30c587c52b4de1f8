// The model's UTF-8 texts as Qt strings.
#pragma once

#include <QString>
#include <string>

namespace tessera {

inline QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace tessera
