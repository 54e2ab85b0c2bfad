/*
 * Shows praise images on request from the hub: a given one, a random one from a pool, or the next
 * in a cycle. Settings come first, as they put one colour's sprites on the five images and decide
 * whether particles play. The three ways of showing all end in Show, which activates the image and
 * starts the effects. The cycle position is kept in cicleCount and goes back to 0 through the
 * hub's own reset action.
 */
#include "ui/kui/GratificationsManger.h"

#include "platform/core/TypeBuilder.h"
#include "platform/log/Console.h"
#include "platform/math/Random.h"
#include "platform/render/ParticleEffect.h"
#include "platform/ui/UIImage.h"
#include "ui/kui/KUIActions.h"
#include "ui/kui/KUIText.h"

namespace KUI {

void GratificationsManger::OnEnable() {
    KUIActions::ShowGratification.Subscribe(this, &GratificationsManger::Show);
    KUIActions::ShowGratificationsCicle.Subscribe(this, &GratificationsManger::ShowCicle);
    KUIActions::ShowRandomGratification.Subscribe(this, &GratificationsManger::ShowRandom);
    KUIActions::ResetGratificationCicle.Subscribe(this, &GratificationsManger::ResetCicle);
}

void GratificationsManger::OnDisable() {
    KUIActions::ShowGratification.Unsubscribe(this, &GratificationsManger::Show);
    KUIActions::ShowGratificationsCicle.Unsubscribe(this, &GratificationsManger::ShowCicle);
    KUIActions::ShowRandomGratification.Unsubscribe(this, &GratificationsManger::ShowRandom);
    KUIActions::ResetGratificationCicle.Unsubscribe(this, &GratificationsManger::ResetCicle);
}

void GratificationsManger::SetSettings(Gratifications::COLOR_GRATIFICATIONS color,
                                       Gratifications::PARTICLES_GRATIFICATIONS particlesSetting) {
    particlesON = particlesSetting == Gratifications::PARTICLES_GRATIFICATIONS::YES;
    // Comes before the search, so the cycle restarts even when no set has this colour; the images
    // then keep the sprites they had.
    cicleCount = 0;
    for (const GratificationResources& set : gratificationResources) {
        if (set.color != color) continue;
        // The first set with this colour wins and ends the search, so a later duplicate is not
        // reached. This is a copy, and later edits to the list do not show in it.
        gratificationsResourcesToUse = set;
        if (greatGO) greatGO->sprite = set.great;
        if (fantasticGO) fantasticGO->sprite = set.amazing;
        if (completedGO) completedGO->sprite = set.completed;
        if (awesomeGO) awesomeGO->sprite = set.awesome;
        if (bravoGO) bravoGO->sprite = set.bravo;
        return;
    }
}

void GratificationsManger::Show(SENTENCE sentence) {
    // Starts at the GOOD image and the default branch leaves it there, so GOOD and a value outside
    // SENTENCE give the same message.
    const platform::Ref<platform::UIImage>* image = &greatGO;
    switch (sentence) {
        case SENTENCE::FANTASTIC:
            image = &fantasticGO;
            break;
        case SENTENCE::AWESOME:
            image = &awesomeGO;
            break;
        case SENTENCE::BRAVO:
            image = &bravoGO;
            break;
        case SENTENCE::COMPLETED:
            image = &completedGO;
            break;
        default:
            break;
    }
    // Images of earlier messages are left as they are, so two can be up at once. The effects play
    // even if this image is not assigned.
    if (*image) (*image)->Owner().SetActive(true);
    PlayParticles();
}

void GratificationsManger::ShowCicle() {
    // The position itself is the message value; the pool lends only its length, not its entries.
    // With a pool of 3 the cycle is GOOD, FANTASTIC, AWESOME, then the count reaches 3 and is
    // reset.
    Show(static_cast<SENTENCE>(cicleCount));
    cicleCount += 1;
    // The size is cast to int before the subtraction, so an empty pool gives -1 instead of a huge
    // unsigned number: each call then shows GOOD and resets at once. ResetCicle gets the action
    // through the subscription made in OnEnable.
    if (cicleCount > static_cast<int>(gratificationSentences.size()) - 1)
        KUIActions::ResetGratificationCicle.Invoke();
}

void GratificationsManger::ShowRandom() {
    if (gratificationSentences.empty()) {
        platform::Console::Warning(detail::Cat("GratificationsManger on '", Owner().Name(),
                                               "': the random pool is empty; nothing shown"));
        return;
    }
    // The result is used as an index unclamped, which relies on Range leaving out its upper bound:
    // 5 entries need 0 to 4. A sentence listed twice holds two of those indices and so carries
    // more weight.
    const int i = platform::Random::Range(0, static_cast<int>(gratificationSentences.size()));
    Show(gratificationSentences[static_cast<size_t>(i)]);
}

void GratificationsManger::ResetCicle() {
    cicleCount = 0;
}

void GratificationsManger::PlayParticles() {
    if (!particlesON) return;
    // The whole list plays for whichever message is shown; empty references are skipped.
    for (const auto& p : particles) {
        if (p) p->Play();
    }
}

void GratificationsManger::Reflect(platform::Reflector<GratificationsManger>& r) {
    r.Field("gratificationResources", &GratificationsManger::gratificationResources,
            "picture sets of the messages, one per colour setting")
        .Field("particles", &GratificationsManger::particles,
               "effects played with a message while particles are on")
        .Field("greatGO", &GratificationsManger::greatGO, "image of the GOOD message")
        .Field("fantasticGO", &GratificationsManger::fantasticGO, "image of the FANTASTIC message")
        .Field("completedGO", &GratificationsManger::completedGO, "image of the COMPLETED message")
        .Field("awesomeGO", &GratificationsManger::awesomeGO, "image of the AWESOME message")
        .Field("bravoGO", &GratificationsManger::bravoGO, "image of the BRAVO message")
        .Field("gratificationSentences", &GratificationsManger::gratificationSentences,
               "the pool of random messages; its length is the length of the cycle")
        .Method("Show", &GratificationsManger::Show)
        .Method("ShowCicle", &GratificationsManger::ShowCicle)
        .Method("ShowRandom", &GratificationsManger::ShowRandom)
        .Method("ResetCicle", &GratificationsManger::ResetCicle);
}

// Two names differ from the messages they serve, great for GOOD and amazing for FANTASTIC;
// SetSettings pairs them the same way.
void GratificationResources::Reflect(platform::Reflector<GratificationResources>& r) {
    r.Field("color", &GratificationResources::color, "the colour setting this set is chosen for")
        .Field("great", &GratificationResources::great, "sprite for GOOD")
        .Field("amazing", &GratificationResources::amazing, "sprite for FANTASTIC")
        .Field("awesome", &GratificationResources::awesome, "sprite for AWESOME")
        .Field("bravo", &GratificationResources::bravo, "sprite for BRAVO")
        .Field("completed", &GratificationResources::completed, "sprite for COMPLETED");
}

}  // namespace KUI

// The SENTENCE table below has to grow with the enum: KUIAction looks up enum arguments by name
// for its trace and writes "?" when it finds none.
PLATFORM_REGISTER_TYPE(KUI::GratificationsManger)
PLATFORM_REGISTER_TYPE(KUI::GratificationResources)
PLATFORM_REGISTER_ENUM(KUI::GratificationsManger::SENTENCE,
                       {"GOOD", KUI::GratificationsManger::SENTENCE::GOOD},
                       {"FANTASTIC", KUI::GratificationsManger::SENTENCE::FANTASTIC},
                       {"AWESOME", KUI::GratificationsManger::SENTENCE::AWESOME},
                       {"BRAVO", KUI::GratificationsManger::SENTENCE::BRAVO},
                       {"COMPLETED", KUI::GratificationsManger::SENTENCE::COMPLETED})
