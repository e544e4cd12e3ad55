#pragma once

// The page renderers of the record sheets' printed forms: the removal receipt, the entry receipt and the two
// letters to the authority. The program registers them when it starts; tests register them the same way.
namespace records {

// Registers, for each of the four forms' kinds, a renderer that builds the form's sheet without a window,
// gives it the entry's Position, draws its page and destroys it again.
void RegisterSheetRenderers();

} // namespace records
