#pragma once

// Colours of the settings page beyond the shared theme.

#include <QColor>

namespace quillmark::settings_colors {

inline const QColor greyBlue{0x54, 0x6E, 0x7A};    // descriptions, choice labels, the purge text
inline const QColor divider{0xE3, 0xE8, 0xEE};     // lines between the rows of a card
inline const QColor purgeBorder{0xFF, 0xCD, 0xD2}; // the maintenance box
inline const QColor purgeTitle{0xB7, 0x1C, 0x1C};  // dark red
inline const QColor resetText{0xD3, 0x2F, 0x2F};   // "Reset Analytics" text and icon
inline const QColor resetOutline{0xEF, 0x9A, 0x9A};

} // namespace quillmark::settings_colors
