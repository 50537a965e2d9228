/*
 * Registers TEdit, which adds no behaviour to TCustomEdit: it publishes AutoSelect, AutoSize and
 * Text and marks the class as creatable.
 */
#include "platform/controls/edit.h"

#include "platform/classes/properties.h"

namespace plat {

TEdit::TEdit(TComponent* owner) : TCustomEdit(owner) {}

static const TClassInfo& kEditInfo =
    DeclareClass<TEdit, TCustomEdit>("TEdit")
        .Property("AutoSelect", &TCustomEdit::GetAutoSelect, &TCustomEdit::SetAutoSelect)
        .Default(TValue(true))
        .Property("AutoSize", &TCustomEdit::GetAutoSize, &TCustomEdit::SetAutoSize)
        .Default(TValue(true))
        .Property("Text", &TControl::GetText, &TControl::SetText)
        .Default(std::string())
        .Creatable();

}  // namespace plat
