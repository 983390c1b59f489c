/*
 * Passes the clipboard object's plain-text reads and writes to the platform layer, and raises the
 * translated exception for a clipboard that cannot be opened.
 */
#include "framework/services/Clipboard.h"

#include "framework/core/Exception.h"
#include "framework/core/Platform.h"
#include "framework/services/Translator.h"

namespace hx {

void TClipboard::SetTextBuf(const char* text)
{
    // Null maps to empty text, since a std::string cannot be built from a null pointer.
    SetAsText(text ? std::string(text) : std::string());
}

std::string TClipboard::AsText() const
{
    return Platform().GetClipboardText();
}

void TClipboard::SetAsText(const std::string& text)
{
    Platform().SetClipboardText(text);
}

void RaiseClipboardCannotOpen()
{
    throw EClipboardException(Tr("TClipboard", "クリップボードを開くことができません"));
}

TClipboard* Clipboard()
{
    // Built on the first call; every caller gets this same object.
    static TClipboard clipboard;
    return &clipboard;
}

} // namespace hx
