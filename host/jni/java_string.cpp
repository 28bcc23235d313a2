// Java string conversion through UTF-16.
#include "host/jni/java_string.h"

#include <limits>

#include "bridge/utf16.h"

namespace host::jni {

std::string toUtf8(JNIEnv* env, jstring text) {
    if (!env || !text) return std::string();
    // Counts UTF-16 units, so a character above U+FFFF counts as two.
    const jsize length = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (!chars) {
        if (env->ExceptionCheck()) env->ExceptionClear();
        return std::string();
    }
    // Copied before the release, after which chars may not be read. The length is passed because
    // the JVM does not promise a closing zero.
    std::u16string units(reinterpret_cast<const char16_t*>(chars), static_cast<size_t>(length));
    env->ReleaseStringChars(text, chars);
    return bridge::utf16ToUtf8(units);
}

jstring toJava(JNIEnv* env, const std::string& text) {
    if (!env) return nullptr;
    std::u16string units = bridge::utf8ToUtf16(text);
    // NewString takes a jsize; a larger count would not survive the cast below.
    if (units.size() > static_cast<size_t>(std::numeric_limits<jsize>::max())) return nullptr;
    jstring result = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    // A failed NewString leaves an OutOfMemoryError pending, which would disturb the caller's next
    // JNI call.
    if (!result && env->ExceptionCheck()) env->ExceptionClear();
    return result;
}

}  // namespace host::jni
