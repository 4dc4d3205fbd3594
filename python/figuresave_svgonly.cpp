// A build without the graphics backends writes its figures as SVG alone.
#include "python/figure.h"

namespace qv::python {

const bool kHaveQtBackends = false;

std::optional<std::string> SaveWithBackends(const Figure&, const std::string& path) {
    return path + ": this build writes SVG only (no graphics backends)";
}

}  // namespace qv::python
