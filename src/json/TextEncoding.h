#pragma once
// Every text that enters a document is UTF-8: the writers copy texts as they are, and
// the parser refuses a file holding anything else. Texts from outside (a drawing
// file, a block-model plug-in's strings) go through these first.

#include <string>
#include <string_view>

namespace vantor::json {

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool IsUtf8(std::string_view bytes);

// A single-byte text of the device world as UTF-8: valid UTF-8 stays as it is, any
// other text is read as Windows-1251 (a byte that code page lacks becomes '?').
std::string SingleByteToUtf8(std::string_view bytes);

// An XML document (an intersection drawing) as UTF-8: the encoding its declaration
// names, or UTF-8 when it names none, is converted, and the declaration then says
// "UTF-8". A document without a declared encoding that is not UTF-8 is read as
// Windows-1251; an encoding this computer cannot convert leaves the text to
// SingleByteToUtf8 as well.
std::string XmlToUtf8(std::string_view document);

} // namespace vantor::json
