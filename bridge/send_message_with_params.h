// SendMessageWithParams: sends one message to the Java part as a compact ASCII JSON envelope
// {"calling_method_name": name, "calling_method_params": params}; the params member is absent when
// there are none (or they convert to nothing). An empty name sends nothing.
// Depends on: bridge/ndk_helper.h, bridge/java_transport.h.
#pragma once

#include "engine/base/value.h"

extern "C" void SendMessageWithParams(const char* methodName, const engine::Value* methodParams);
