#pragma once
// Where the game is found in the stores and how players reach its makers: the application's package id,
// its App Store id and the support e-mail address. Change them here only.
namespace game {

struct StoreConfiguration {
    static constexpr const char* SUPPORT_MAIL_ADRESS = "support@dribbix.app";
    static constexpr const char* packageName = "com.dribbix.arbasketball";
    static constexpr const char* appStoreId = "1488888888";
};

} // namespace game
