#pragma once
// The form-description writer: the reader's format, back. Each property is written unless
// it equals its declared default (one without a default always is); sub-objects as dotted
// names, only where they differ; component references and handlers by name; child
// components nested under their parent in creation order, two spaces a level.
#include <functional>
#include <string>
#include <string_view>

#include "framework/core/Component.h"

namespace hx {

// The description of root and everything it owns. rootClassName replaces the root's own
// class name in the first line when given (a stand-in root shows what it stood in for).
std::string WriteComponent(TComponent* root, const std::string& rootClassName = {});

// Receives a description piece by piece, in order; the pieces joined are the text.
using TTextSink = std::function<void(std::string_view piece)>;

// The same description handed to sink in pieces of some tens of kilobytes as it is made,
// so that a large form is never held whole in memory. Every component is checked for type
// information before the first piece, so a form that cannot be written gives no text.
void WriteComponent(TComponent* root, const std::string& rootClassName, const TTextSink& sink);

// One value as the writer spells it: 'it''s', #13, $00FF8000.
std::string QuoteString(const std::string& text);

} // namespace hx
