#pragma once
// The kind of configuration document: the local one shipped with the game, the account one and
// the global one from the publisher's server. The current kind is process-wide; the document
// walk advances it Local -> AGlobal -> Global.

#include <span>

enum class XML { Local = 0, Global = 1, AGlobal = 2 };
std::span<const char* const> fwEnumNames(XML);  // "Local", "Global", "AGlobal".

// The kind of the document that is read next (Quorvanelocal::xmltype refers to it).
inline XML& currentXmlType() {
    static XML kind = XML::Local;
    return kind;
}
