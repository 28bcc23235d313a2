// Java strings <-> UTF-8 text, through the UTF-16 characters themselves (GetStringChars and
// NewString), never the JVM's modified UTF-8, which writes characters above U+FFFF as two encoded
// surrogates that a strict UTF-8 reader rejects.
// Depends on: jni.h, bridge/utf16.h.
#pragma once

#include <jni.h>

#include <string>

namespace host::jni {

// Null or unreadable strings give the empty text. Leaves no pending Java exception.
std::string toUtf8(JNIEnv* env, jstring text);
// A new local reference, or null (no pending exception left) when the JVM cannot make it.
jstring toJava(JNIEnv* env, const std::string& text);

}  // namespace host::jni
