/*
 * Delivers an advertisement's outcome and clears its record; a result callback takes precedence
 * over the plain one.
 */
#include "services/advertise_data.h"

void AdvertiseData::CallOnFinished() const {
    if (m_resCallback)
        m_resCallback(isSuccessed);
    else if (m_callBack)
        m_callBack();
}

void AdvertiseData::Reset() {
    m_resCallback = nullptr;
    m_callBack = nullptr;
    position.clear();
    isPlaying = false;
    isSuccessed = false;
    isFinished = false;
}
