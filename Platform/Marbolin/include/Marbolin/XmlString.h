// UTF-8 text to and from strings of the XML library (UTF-16 XMLCh). The XML library must be
// initialised (XMLPlatformUtils::Initialize) before these are called.
#pragma once

#include <string>

#include <xercesc/framework/MemoryManager.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <Marbolin/Marbolin_export.h>

// The XML-library form of UTF-8 text, allocated with manager (null: the library's own). The
// caller owns it and releases it with xercesc::XMLString::release(&text, manager). Null when
// the text is not valid UTF-8. The text ends at its first NUL byte.
MARBOLIN_EXPORT XMLCh* XMLFromUtf8String(const std::string& text, xercesc::MemoryManager* manager = nullptr);

// The UTF-8 form of an XML-library string; "" for null and for text that is not valid UTF-16
// (an unpaired surrogate).
MARBOLIN_EXPORT std::string XMLToUtf8String(const XMLCh* text, xercesc::MemoryManager* manager = nullptr);
