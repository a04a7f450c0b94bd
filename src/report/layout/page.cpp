/*
 * Gives the A4 geometry in points, so 210 mm becomes about 595.28.
 */
#include "report/layout/page.h"

namespace quillmark::layout {

namespace {
constexpr double kPointsPerMillimetre = 72.0 / 25.4;
}

PageGeometry PageGeometry::a4()
{
    return {210 * kPointsPerMillimetre, 297 * kPointsPerMillimetre, 20 * kPointsPerMillimetre};
}

} // namespace quillmark::layout
