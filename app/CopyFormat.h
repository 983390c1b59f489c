#pragma once
// The forms a copied colour code takes. The one owner of the text a copy puts on the
// clipboard: the swatch captions stay "#rrggbb" whatever the choice.
//
// kCopyFormatTable is the one list of formats: the main window's items, the settings
// file's values and the copies all come from it. The description (app/Mainwindow1.form) holds each
// format's radio item, so that stored descriptions keep reading; CopyFormatTests checks that
// it agrees with the table, item by item. Adding a format: its id, its formatter and its row
// here, the formatter's body in CopyFormat.cpp, its item in the description, its tests.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace hx {

// A format's id: its row's place in kCopyFormatTable.
enum class TCopyFormat { Hex, UpperHex, ShortHex, BareHex, Rgb };

struct TCopyFormatRow {
    TCopyFormat Id;
    // What the settings file keeps (FORMAT=hex); lower case, read back in any case.
    std::string_view SettingsValue;
    // The name of the format's radio item in the main window's description.
    std::string_view MenuItem;
    // That item's caption: #ff9900 as the format copies it. Colour codes are not texts to
    // translate (tools/update-translations.sh leaves them out); a caption in words would
    // need its catalog entries.
    std::string_view MenuText;
    // The copy of a web code: code as written ("#rrggbb"), digits its six digits in lower case.
    std::string (*Format)(std::string_view code, std::string_view digits);
};

// The formatters of the rows (CopyFormat.cpp).
std::string CopyAsWritten(std::string_view code, std::string_view digits);
std::string CopyUpperHex(std::string_view code, std::string_view digits);
// The 3-digit form where each pair repeats its digit (every web-safe colour), the 6-digit
// form otherwise.
std::string CopyShortHex(std::string_view code, std::string_view digits);
std::string CopyBareHex(std::string_view code, std::string_view digits);
std::string CopyRgb(std::string_view code, std::string_view digits);

// Every format, in the submenu's order, which is the order of the ids.
constexpr TCopyFormatRow kCopyFormatTable[] = {
    {TCopyFormat::Hex, "hex", "CopyAsHex", "#ff9900", CopyAsWritten},
    {TCopyFormat::UpperHex, "upper", "CopyAsUpper", "#FF9900", CopyUpperHex},
    {TCopyFormat::ShortHex, "short", "CopyAsShort", "#f90", CopyShortHex},
    {TCopyFormat::BareHex, "bare", "CopyAsBare", "ff9900", CopyBareHex},
    {TCopyFormat::Rgb, "rgb", "CopyAsRgb", "rgb(255, 153, 0)", CopyRgb},
};
constexpr TCopyFormat kDefaultCopyFormat = TCopyFormat::Hex;

// The ids, in the table's order.
constexpr auto kCopyFormats = [] {
    std::array<TCopyFormat, std::size(kCopyFormatTable)> ids{};
    for (std::size_t i = 0; i < ids.size(); ++i)
        ids[i] = kCopyFormatTable[i].Id;
    return ids;
}();

// A row stands at its id's place, and no two rows share a settings value or a menu item; a
// settings value is lower case, as the reading compares it.
constexpr bool CopyFormatTableIsSound()
{
    for (std::size_t i = 0; i < std::size(kCopyFormatTable); ++i) {
        const TCopyFormatRow& row = kCopyFormatTable[i];
        if (static_cast<std::size_t>(row.Id) != i || row.SettingsValue.empty() || row.MenuItem.empty())
            return false;
        for (char c : row.SettingsValue)
            if (c >= 'A' && c <= 'Z')
                return false;
        for (std::size_t j = 0; j < i; ++j)
            if (kCopyFormatTable[j].SettingsValue == row.SettingsValue || kCopyFormatTable[j].MenuItem == row.MenuItem)
                return false;
    }
    return true;
}
static_assert(CopyFormatTableIsSound(), "kCopyFormatTable: rows in id order, distinct lower-case settings values "
                                        "and distinct menu items");

constexpr const TCopyFormatRow& CopyFormatRow(TCopyFormat format)
{
    return kCopyFormatTable[static_cast<std::size_t>(format)];
}

// code in format. code is a web code "#rrggbb" (either case); anything else is returned as
// written, whatever the format.
std::string FormatColorCode(std::string_view code, TCopyFormat format);

// The value the settings file keeps the format under (its row's SettingsValue).
std::string_view CopyFormatName(TCopyFormat format);
// The format a settings value names, in any case; the default for anything else.
TCopyFormat CopyFormatFromName(std::string_view name);

} // namespace hx
