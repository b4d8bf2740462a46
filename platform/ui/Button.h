#pragma once
// An on-screen button bound to an operation: pressing it calls `operation`
// ("Name" or "Class.Name") with `args` on the components of `target` (this
// object when empty), or the class-level operation of that name.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Value.h"
#include "platform/core/ValueParser.h"  // convertArguments, argumentFromText, sameArgument

namespace hc {

struct OperationInfo;

class Button final : public Component {
public:
    bool interactable = true;
    ObjectRef target;               // object whose component handles the press (empty: this one)
    std::string operation;          // "Dia_Paused" or "GameDialogs.Dia_Paused"
    std::vector<std::string> args;  // argument texts, converted to the operation's parameter kinds

    // Whether a press would do anything: active, enabled, interactable.
    [[nodiscard]] bool pressable() const;
    // Presses the button: calls the bound operation. Returns false with
    // `error` set when the binding does not resolve or the arguments do not fit.
    bool press(std::string* error = nullptr);
    // The operation name without a class prefix.
    [[nodiscard]] std::string operationName() const;
    // The class prefix of `operation` ("" when none).
    [[nodiscard]] std::string operationClass() const;
    // True when this button is bound to `op` (with or without class) and exactly `callArgs`.
    [[nodiscard]] bool boundTo(const std::string& op, const std::vector<std::string>& callArgs) const;
    // The registered "press" operation: presses and logs any failure.
    void click();
    // Presses that called the operation since the button was made (the
    // front-end tells which button a person pressed by it).
    [[nodiscard]] long long presses() const { return presses_; }

    // What a press would call: the operation, the component it runs on (null
    // for a class-level one) and "Class.Name" for messages.
    struct Binding {
        const OperationInfo* op = nullptr;
        Component* self = nullptr;
        std::string label;
    };
    // Resolves `operation` on `target` (this object when empty); false with
    // `error` set (and a fix) when it names nothing that can be called.
    bool resolve(Binding& out, std::string& error) const;

private:
    bool pressing_ = false;  // guards a binding that presses this button again
    long long presses_ = 0;
};

}  // namespace hc
