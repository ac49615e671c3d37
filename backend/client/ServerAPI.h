/*
 * Gives callers static access to the backend clients, with no object to pass around. An accessor
 * calls the private Get(), which fetches the application's registry, and returns a const reference
 * to one field of it. The sign-in clients stand in a nested registry with a Get() of its own, so
 * using one registry does not make the other. Nothing is sent from here: the clients make the
 * requests, and this code only creates them and hands them out.
 */
#pragma once

#include "backend/client/api/AdvertisingClient.h"
#include "backend/client/api/AnnouncementClient.h"
#include "backend/client/api/AuthClient.h"
#include "backend/client/api/BattlesClient.h"
#include "backend/client/api/BoostersClient.h"
#include "backend/client/api/CensureClient.h"
#include "backend/client/api/ChestsClient.h"
#include "backend/client/api/EconomicsClient.h"
#include "backend/client/api/EloClient.h"
#include "backend/client/api/LocalizationClient.h"
#include "backend/client/api/MapsSettingsController.h"
#include "backend/client/api/MobsClient.h"
#include "backend/client/api/NicksClient.h"
#include "backend/client/api/OfferClient.h"
#include "backend/client/api/PermissionsClient.h"
#include "backend/client/api/ProfileClient.h"
#include "backend/client/api/ProgressClient.h"
#include "backend/client/api/ProgressTestClient.h"
#include "backend/client/api/ReclaimClient.h"
#include "backend/client/api/RepositoryClient.h"
#include "backend/client/api/SlotsClient.h"
#include "backend/client/api/TicketsClient.h"
#include "backend/client/api/TimeClient.h"
#include "backend/client/api/TutorialClient.h"
#include "backend/client/api/VersionsClient.h"

namespace VantrelLab::Nivorn::Client {

// The registry of the backend clients, one of each per application, made together on first use.
class ServerAPI {
public:
    // The reference points into the registry, so it is good only as long as that registry stands.
    // A new client needs both a field below and an accessor here.
    static const WeaponsClient& Weapons() { return Get().weapons; }
    static const CharactersClient& Characters() { return Get().characters; }
    static const EconomicsClient& Economics() { return Get().economics; }
    static const TicketsClient& Tickets() { return Get().tickets; }
    static const ProfileClient& Profiles() { return Get().profiles; }
    static const ChestsClient& Chests() { return Get().chests; }
    static const BoostersClient& Boosters() { return Get().boosters; }
    static const ProgressClient& Progress() { return Get().progress; }
    static const ProgressTestClient& ProgressTest() { return Get().progressTest; }
    static const AdvertisingClient& Advertising() { return Get().advertising; }
    static const SlotsClient& Slots() { return Get().slots; }
    static const LocalizationClient& Localization() { return Get().localization; }
    static const BattlesClient& Battles() { return Get().battles; }
    static const NicksClient& Nicks() { return Get().nicks; }
    static const VersionsClient& Versions() { return Get().versions; }
    static const PermissionsClient& Permissions() { return Get().permissions; }
    static const TimeClient& Time() { return Get().time; }
    // The accessor shares its name with the Censure namespace. The field below can still name
    // Censure::CensureClient, because lookup of a name before :: skips functions. Tutorial works
    // the same way.
    static const Censure::CensureClient& Censure() { return Get().censure; }
    static const EloClient& Elo() { return Get().elo; }
    static const Mobs::MobsClient& MobsClient() { return Get().mobs; }
    static const OfferClient& Offers() { return Get().offers; }
    static const ReclaimClient& Reclaim() { return Get().reclaim; }
    static const AnnouncementClient& Announcement() { return Get().announcement; }
    static const Tutorial::TutorialClient& Tutorial() { return Get().tutorial; }
    static const MapsSettingsController& Maps() { return Get().maps; }

    // The three sign-in clients, made on their first use.
    struct Auth {
        // Inside Auth, Get() means Auth::Get(), which hides the outer ServerAPI::Get(). The first
        // call to any of these three accessors makes all three clients.
        static const AuthClient& Native() { return Get().native; }
        static const AuthClient& Google() { return Get().google; }
        static const AuthClient& Testing() { return Get().testing; }

        // AuthClient has no default constructor, so each field hands over its own route here. The
        // native client, for example, sends its login to NativeAuth/Login.
        AuthClient native{ServerEnvironment::Auth::Native()};
        AuthClient google{ServerEnvironment::Auth::Google()};
        AuthClient testing{ServerEnvironment::Auth::Testing()};

    private:
        static Auth& Get();
    };

    // These fields have no initialisers, so each client type must be default-constructible. They
    // are built in this order and destroyed in the reverse one.
    WeaponsClient weapons;
    CharactersClient characters;
    EconomicsClient economics;
    TicketsClient tickets;
    ProfileClient profiles;
    ChestsClient chests;
    BoostersClient boosters;
    ProgressClient progress;
    ProgressTestClient progressTest;
    AdvertisingClient advertising;
    SlotsClient slots;
    LocalizationClient localization;
    BattlesClient battles;
    NicksClient nicks;
    VersionsClient versions;
    PermissionsClient permissions;
    TimeClient time;
    Censure::CensureClient censure;
    EloClient elo;
    Mobs::MobsClient mobs;
    OfferClient offers;
    ReclaimClient reclaim;
    AnnouncementClient announcement;
    Tutorial::TutorialClient tutorial;
    MapsSettingsController maps;

private:
    // Private, so that code using this class gets const clients from the accessors and not the
    // registry with its public fields.
    static ServerAPI& Get();
};

}  // namespace VantrelLab::Nivorn::Client
