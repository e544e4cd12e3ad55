#pragma once

// The mode of the record sheet that is open: 0 entry, 1 removal, 2 authority letter. Each record sheet's
// constructor sets it and its destructor sets it back to 0; the record pages read it once, when their
// windows are created, to make the fields of stored blocks read-only.
extern int SheetMode;
