/*
 * Gives the two profile enums fixed texts, as string literals that the caller must not free.
 */
#include "services/talking_data_client.h"

const char* TalkingDataProfileTypeName(TalkingDataProfileType type) {
    switch (type) {
        case TalkingDataProfileType::Facebook: return "FACEBOOK";
        case TalkingDataProfileType::WeChat: return "WEIXIN";
        // Registered lands here, as does a number outside the enum, so the result is never null.
        default: return "REGISTERED";
    }
}

const char* TalkingDataGenderName(TalkingDataGender gender) {
    switch (gender) {
        case TalkingDataGender::MALE: return "MALE";
        case TalkingDataGender::FEMALE: return "FEMALE";
        default: return "UNKNOW";
    }
}
