#include "services/adverts.h"

namespace zv {

const ClassInfo& ADS::klass() {
    static const ClassInfo info = ClassBuilder<ADS>("ADS")
                                      .field("print", &ADS::print)
                                      .method("ShowBanner", &ADS::ShowBanner)
                                      .method("RequestBanner", &ADS::RequestBanner)
                                      .method("ShowInterstitial", &ADS::ShowInterstitial)
                                      .method("RequestInterstitial", &ADS::RequestInterstitial)
                                      .method("ShowRewardBasedVideo", &ADS::ShowRewardBasedVideo)
                                      .method("RequestRewardBasedVideo", &ADS::RequestRewardBasedVideo)
                                      .method("retry_banner", &ADS::retry_banner)
                                      .method("retry_interstitial", &ADS::retry_interstitial)
                                      .build();
    return info;
}

void ADS::on_create() {}
void ADS::on_first_tick() {}
void ADS::ShowBanner() {}
void ADS::RequestBanner() {}
void ADS::ShowInterstitial() {}
void ADS::RequestInterstitial() {}
void ADS::ShowRewardBasedVideo() {}
void ADS::RequestRewardBasedVideo() {}
void ADS::retry_banner() {}
void ADS::retry_interstitial() {}

const ClassInfo& bunnerads::klass() {
    static const ClassInfo info = ClassBuilder<bunnerads>("bunnerads").build();
    return info;
}
void bunnerads::on_first_tick() {}

const ClassInfo& kestrobanner::klass() {
    static const ClassInfo info = ClassBuilder<kestrobanner>("kestrobanner")
                                      .field("gameId", &kestrobanner::gameId)
                                      .field("placementId", &kestrobanner::placementId)
                                      .field("testMode", &kestrobanner::testMode)
                                      .method("showBanner", &kestrobanner::showBanner)
                                      .build();
    return info;
}
void kestrobanner::on_create() {}
void kestrobanner::on_first_tick() {}
void kestrobanner::showBanner() {}

}  // namespace zv
