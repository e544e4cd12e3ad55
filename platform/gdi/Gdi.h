#pragma once

#include <QString>

#include <cstdint>

// Plain values and constants of the drawing surface: the same names and numbers the printing code is written
// against. Coordinates are integer device units of the surface, x to the right and y downward.
namespace gdi {

using COLORREF = std::uint32_t;

// 0x00bbggrr, as colours are stored in a COLORREF.
constexpr COLORREF RGB(int r, int g, int b) {
    return COLORREF(r & 0xff) | (COLORREF(g & 0xff) << 8) | (COLORREF(b & 0xff) << 16);
}
constexpr int GetRValue(COLORREF c) {
    return int(c & 0xff);
}
constexpr int GetGValue(COLORREF c) {
    return int((c >> 8) & 0xff);
}
constexpr int GetBValue(COLORREF c) {
    return int((c >> 16) & 0xff);
}

struct RECT {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const RECT&, const RECT&) = default;
};

struct POINT {
    int x = 0;
    int y = 0;
    friend bool operator==(const POINT&, const POINT&) = default;
};

struct SIZE {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const SIZE&, const SIZE&) = default;
};

// A font request. lfHeight < 0 asks for a character (em) height of -lfHeight units, lfHeight > 0 for a cell
// height (ascent plus descent), 0 for the default size. lfEscapement is in tenths of a degree, counter-clockwise.
struct LOGFONT {
    int lfHeight = 0;
    int lfWidth = 0;
    int lfEscapement = 0;
    int lfOrientation = 0;
    int lfWeight = 0;
    bool lfItalic = false;
    bool lfUnderline = false;
    bool lfStrikeOut = false;
    int lfCharSet = 0;
    int lfOutPrecision = 0;
    int lfClipPrecision = 0;
    int lfQuality = 0;
    int lfPitchAndFamily = 0;
    QString lfFaceName; // at most LF_FACESIZE - 1 characters are used
    friend bool operator==(const LOGFONT&, const LOGFONT&) = default;
};

struct TEXTMETRIC {
    int tmHeight = 0; // ascent plus descent
    int tmAscent = 0;
    int tmDescent = 0;
    int tmInternalLeading = 0;
    int tmExternalLeading = 0;
    int tmAveCharWidth = 0;
    int tmMaxCharWidth = 0;
    int tmWeight = 0;
    bool tmItalic = false;
    bool tmUnderlined = false;
    bool tmStruckOut = false;
};

// A pen: style, width in device units (0 and 1 are one unit), colour.
struct LOGPEN {
    int lopnStyle = 0;
    int lopnWidth = 1;
    COLORREF lopnColor = 0;
    friend bool operator==(const LOGPEN&, const LOGPEN&) = default;
};

// A brush: solid in its colour, or hollow (BS_NULL).
struct LOGBRUSH {
    int lbStyle = 0;
    COLORREF lbColor = 0;
    friend bool operator==(const LOGBRUSH&, const LOGBRUSH&) = default;
};

constexpr int LF_FACESIZE = 32;

// Font weights
constexpr int FW_DONTCARE = 0;
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr int FW_HEAVY = 900;

// Character sets and pitch
constexpr int ANSI_CHARSET = 0;
constexpr int DEFAULT_CHARSET = 1;
constexpr int DEFAULT_PITCH = 0;
constexpr int FIXED_PITCH = 1;
constexpr int VARIABLE_PITCH = 2;

// Background modes
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// ExtTextOut options
constexpr unsigned ETO_OPAQUE = 0x0002;
constexpr unsigned ETO_CLIPPED = 0x0004;

// Text alignment (the reference point of a text output)
constexpr unsigned TA_LEFT = 0;
constexpr unsigned TA_RIGHT = 2;
constexpr unsigned TA_CENTER = 6;
constexpr unsigned TA_TOP = 0;
constexpr unsigned TA_BOTTOM = 8;
constexpr unsigned TA_BASELINE = 24;

// Pen styles
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_NULL = 5;

// Brush styles
constexpr int BS_SOLID = 0;
constexpr int BS_NULL = 1;

// Region kinds returned by SelectClipRgn
constexpr int RGN_ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;

// GetDeviceCaps indices
constexpr int HORZSIZE = 4;    // width in millimetres
constexpr int VERTSIZE = 6;    // height in millimetres
constexpr int HORZRES = 8;     // width in device units
constexpr int VERTRES = 10;    // height in device units
constexpr int LOGPIXELSX = 88; // device units per inch, across
constexpr int LOGPIXELSY = 90; // device units per inch, down

// System colours
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_BTNFACE = 15;

// The colour of a user-interface element: from the application's palette when there is one.
COLORREF GetSysColor(int index);

} // namespace gdi
