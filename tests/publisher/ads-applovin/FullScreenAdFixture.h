/*
 * Records an ad's signals as plain strings, so a test can compare which events came, and in what
 * order, against one vector. Make subscribes to the ad before starting it, Frames moves the
 * simulated world on so that queued work can run, and the revenue and error records are kept in
 * lists of their own beside the names.
 */
#pragma once
// The adapter's full-screen ads on a started mediation client, with header bidding off unless a
// test turns it on, and every event of the ad under test written into `events`.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "publisher/ads/AdDTO.h"
#include "publisher/ads/AdErrorDTO.h"
#include "publisher/ads/AdRevenueDTO.h"
#include "tests/publisher/ads-applovin/ApplovinFixture.h"

namespace ApplovinTesting {

using OrvendellGames::ZelvarModule::AdDTO;
using OrvendellGames::ZelvarModule::AdErrorDTO;
using OrvendellGames::ZelvarModule::AdOpError;
using OrvendellGames::ZelvarModule::AdRevenueDTO;

class FullScreenAdFixture : public ApplovinFixture {
protected:
    void SetUp() override {
        ApplovinFixture::SetUp();
        // The plan has to be in place before the call it answers.
        Max().SetAnswer("InitializeSdk", AnswerPlan::Inline());
        Max().InitializeSdk();
        Service().Settings().AmazonAdapterEnabled = false;
    }
    // An initialized ad with every event written into `events`.
    template <class Ad, class... Args>
    std::shared_ptr<Ad> Make(Args&&... args) {
        auto ad = std::make_shared<Ad>(std::forward<Args>(args)...);
        ad->Loaded.Add([this] { events.push_back("Loaded"); });
        ad->FailedToLoad.Add([this] { events.push_back("FailedToLoad"); });
        ad->LoadedStatusChanged.Add([this] { events.push_back("LoadedStatusChanged"); });
        ad->Shown.Add([this](AdDTO::Ptr) { events.push_back("Shown"); });
        ad->FailedToShow.Add([this] { events.push_back("FailedToShow"); });
        // The flag goes into the text, so comparing the strings also checks its value.
        ad->Closed.Add([this](bool watched) { events.push_back(watched ? "Closed(true)" : "Closed(false)"); });
        ad->AdDataObtained.Add([this](AdDTO::Ptr) { events.push_back("AdDataObtained"); });
        ad->RevenueDataObtained.Add([this](AdDTO::Ptr, AdRevenueDTO::Ptr r) {
            events.push_back("RevenueDataObtained");
            revenues.push_back(r);
        });
        ad->ErrorDataObtained.Add([this](AdDTO::Ptr, AdErrorDTO::Ptr e) {
            events.push_back("ErrorDataObtained");
            errors.push_back(e);
        });
        // Runs after the subscriptions, so an event raised during the start is recorded too.
        ad->Initialize();
        return ad;
    }
    // Costs 0.1 s of simulated time, which tests with exact intervals have to count.
    void Frames() { world->Advance(0.1); }

    std::vector<std::string> events;
    std::vector<AdRevenueDTO::Ptr> revenues;
    std::vector<AdErrorDTO::Ptr> errors;
};

}  // namespace ApplovinTesting
