#pragma once

// The page renderers of the record sheets' printed forms: the removal receipt, the entry receipt and the two
// letters to the authority. The program registers them when it starts; tests register them the same way.
namespace records {

// Registers, for each of the four forms' kinds, a renderer that draws the form's page for the entry's
// Position from the form table (FormOf).
void RegisterSheetRenderers();

} // namespace records
