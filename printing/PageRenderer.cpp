/*
 * Defines the renderer base's defaulted virtual destructor out of line.
 */
#include "printing/PageRenderer.h"

namespace printing {

PageRenderer::~PageRenderer() = default;

} // namespace printing
