// TemblaEvent: the texts of the publisher's event interface. Nothing in the
// game reads them; Level and the three upgrade entries are formats.
#pragma once

// The entries are compile-time pointers to literals, so no object is needed to read them. Apart
// from the four formats, each text equals its member's name. Compare them by content, not by
// pointer, since equal text elsewhere may have another address.
struct TemblaEvent {
    static constexpr const char* Basic = "Basic";
    static constexpr const char* Ad = "Ad";
    static constexpr const char* Stage = "Stage";
    static constexpr const char* Behavior = "Behavior";
    // The underscore and the small "s" belong to the text.
    static constexpr const char* Pre_start = "Pre_start";
    static constexpr const char* Click = "Click";
    static constexpr const char* Impression = "Impression";
    static constexpr const char* Show = "Show";
    static constexpr const char* Inter = "Inter";
    static constexpr const char* Enter = "Enter";
    static constexpr const char* Success = "Success";
    static constexpr const char* Fail = "Fail";
    static constexpr const char* Retry = "Retry";
    static constexpr const char* Revive = "Revive";
    static constexpr const char* Finish = "Finish";
    static constexpr const char* Start = "Start";
    static constexpr const char* Victory = "Victory";
    static constexpr const char* Infantry = "Infantry";
    static constexpr const char* Archer = "Archer";
    static constexpr const char* Magician = "Magician";
    // The three unit stores put an underscore before "Store"; the pet and role stores below do
    // not.
    static constexpr const char* Infantry_Store = "Infantry_Store";
    static constexpr const char* Archer_Store = "Archer_Store";
    static constexpr const char* Magician_Store = "Magician_Store";
    static constexpr const char* Skill = "Skill";
    static constexpr const char* PetUnlock = "PetUnlock";
    static constexpr const char* PetNormalStore = "PetNormalStore";
    static constexpr const char* PetSpecialStore = "PetSpecialStore";
    static constexpr const char* PetRareStore = "PetRareStore";
    static constexpr const char* RoleStore = "RoleStore";
    // The three Claim texts are whole entries of their own, separate from Success, Revive and Fail
    // above.
    static constexpr const char* ClaimSuccess = "ClaimSuccess";
    static constexpr const char* ClaimRevive = "ClaimRevive";
    static constexpr const char* ClaimFail = "ClaimFail";
    // The number becomes the whole text: 7 gives "7". Unformatted, it would read as literal
    // braces.
    static constexpr const char* Level = "{0}";
    // The Btn entries differ from the store entries: RoleStoreBtn and RoleStore are two distinct
    // texts.
    static constexpr const char* SoldierStoreBtn = "SoldierStoreBtn";
    static constexpr const char* RoleStoreBtn = "RoleStoreBtn";
    static constexpr const char* PetStoreBtn = "PetStoreBtn";
    // The argument goes after the last underscore, so 3 gives "Infantry_Upgrade_3". The member
    // name leaves that ending out.
    static constexpr const char* Infantry_Upgrade = "Infantry_Upgrade_{0}";
    static constexpr const char* Archer_Upgrade = "Archer_Upgrade_{0}";
    static constexpr const char* Magician_Upgrade = "Magician_Upgrade_{0}";
};
