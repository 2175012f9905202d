/*
 * Gives back the default advert settings, whatever folder it is handed.
 */
#include "platform/local_ads.h"

namespace zv {

AdSettings read_ad_settings(const std::string& data_folder) {
    (void)data_folder;
    return {};
}

}  // namespace zv
