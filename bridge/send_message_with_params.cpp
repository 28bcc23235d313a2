// SendMessageWithParams: builds the envelope, serialises it and hands it to the transport.
#include "bridge/send_message_with_params.h"

#include "bridge/java_transport.h"
#include "bridge/json_text.h"
#include "bridge/message_names.h"
#include "bridge/ndk_helper.h"
#include "engine/base/log.h"

extern "C" void SendMessageWithParams(const char* methodName, const engine::Value* methodParams) {
    if (!methodName || !*methodName) return;
    // Whatever the conversion, the serialising or the transport throws ends here as a warning; the
    // caller gets no sign that the message was lost.
    try {
        nlohmann::json envelope = nlohmann::json::object();
        envelope[bridge::msg::kCallingMethodName] = methodName;
        if (methodParams) {
            // A value that converts to nothing, such as a number, leaves the member out, while an
            // empty map still sends an empty object.
            if (auto params = NDKHelper::GetJsonFromObject(methodParams))
                envelope[bridge::msg::kCallingMethodParams] = std::move(*params);
        }
        bridge::handToJava(bridge::dumpCompactAscii(envelope));
    } catch (const std::exception& e) {
        engine::Log::warning("NDKHelper", "message \"%s\" not sent: %s", methodName, e.what());
    } catch (...) {
        engine::Log::warning("NDKHelper", "message \"%s\" not sent", methodName);
    }
}
