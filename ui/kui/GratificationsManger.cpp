#include "ui/kui/GratificationsManger.h"

#include "platform/core/TypeBuilder.h"

namespace KUI {

void GratificationsManger::Reflect(platform::Reflector<GratificationsManger>&) {}

}  // namespace KUI

PLATFORM_REGISTER_TYPE(KUI::GratificationsManger)
PLATFORM_REGISTER_ENUM(KUI::GratificationsManger::SENTENCE,
                       {"GOOD", KUI::GratificationsManger::SENTENCE::GOOD},
                       {"FANTASTIC", KUI::GratificationsManger::SENTENCE::FANTASTIC},
                       {"AWESOME", KUI::GratificationsManger::SENTENCE::AWESOME},
                       {"BRAVO", KUI::GratificationsManger::SENTENCE::BRAVO},
                       {"COMPLETED", KUI::GratificationsManger::SENTENCE::COMPLETED})
