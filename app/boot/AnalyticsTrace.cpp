#include "app/boot/AnalyticsTrace.h"

#include "platform/sdk/adjust/Adjust.h"
#include "platform/sdk/admost/Admost.h"
#include "platform/sdk/facebook/Facebook.h"
#include "platform/sdk/firebase-analytics/FirebaseAnalytics.h"
#include "platform/sdk/kit/CallTrace.h"

namespace App {

// A back end's stand-in joins the trace with one line here.
std::vector<const Platform::Sdk::StandIn*> AnalyticsTrace::StandIns() {
    return {
        &Platform::Sdk::Adjust::Instance(),
        &Platform::Sdk::Facebook::Instance(),
        &Platform::Sdk::Admost::Instance(),
        &Platform::Sdk::FirebaseAnalytics::Instance(),
    };
}

std::string AnalyticsTrace::Text() { return Platform::Sdk::CallTrace::Text(StandIns()); }

}  // namespace App
