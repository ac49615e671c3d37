/*
 * Defines the messages in two families. Those derived from Message share a virtual base with a
 * Provider, while the profile-only ones derive from ProfileMessage and have neither. Code outside
 * builds a message through its public constructor, with all its values at once; RecordFactory
 * alone is let in to make an empty one. Fields then lists the values to a visitor.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

#include "backend/records/BattleRecords.h"
#include "backend/records/Json.h"
#include "backend/records/ProfileRecords.h"

// Messages that the backend's own services pass among themselves. No route carries them and the game
// never builds them; they are kept so that the record set is whole.

namespace VantrelLab::Nivorn {

struct Message {
    // Virtual, so that a derived message deleted through a Message pointer still releases its own
    // members.
    virtual ~Message() = default;

    // Through which the message's handler reaches its services; not a data value, never written.
    std::shared_ptr<void> Provider;

    template <class Self, class V>
    static void Fields(Self&, V&) {}

protected:
    // Protected, so a bare Message can't be created on its own, only as the base of another.
    Message() = default;
};

namespace MessageDetail {

// The shape of the messages that carry one profile and nothing else.
class ProfileMessage {
public:
    // The pointer is taken by value and moved in, so the message shares ownership and keeps the
    // profile alive as long as it lives.
    explicit ProfileMessage(std::shared_ptr<Nivorn::Profile> profile) : profile(std::move(profile)) {}
    // Returns a reference to the member, so it must not outlive the message. It is null in a
    // message built empty and not yet filled.
    const std::shared_ptr<Nivorn::Profile>& Profile() const { return profile; }

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        // The visitor is given the name with a capital P, like the accessor, although the member
        // itself is lower-case.
        v.Field("Profile", self.profile);
    }

protected:
    ProfileMessage() = default;

private:
    std::shared_ptr<Nivorn::Profile> profile;
};

}  // namespace MessageDetail

namespace API::Messages {

class AddProgressScoresMessage : public Message {
public:
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.API.Messages.AddProgressScoresMessage";

    AddProgressScoresMessage(const Guid& profileId, std::int32_t score)
        : profileId(profileId), score(score) {}
    const Guid& ProfileId() const { return profileId; }
    std::int32_t Score() const { return score; }

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        // The base lists nothing today; calling it first means that a field added there would
        // reach this message too.
        Message::Fields(self, v);
        v.Field("ProfileId", self.profileId);
        v.Field("Score", self.score);
    }

private:
    // Lets the factory reach the private default constructor and the private members.
    friend struct JsonDetail::RecordFactory;
    AddProgressScoresMessage() = default;
    Guid profileId;
    std::int32_t score = 0;
};

}  // namespace API::Messages

namespace Battles {

class BattleResultMessage : public Message {
public:
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Battles.BattleResultMessage";

    BattleResultMessage(std::shared_ptr<Nivorn::Profile> profile, BattleResultType result)
        : profile(std::move(profile)), result(result) {}
    const std::shared_ptr<Nivorn::Profile>& Profile() const { return profile; }
    BattleResultType Result() const { return result; }

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        Message::Fields(self, v);
        v.Field("Profile", self.profile);
        v.Field("Result", self.result);
    }

private:
    friend struct JsonDetail::RecordFactory;
    BattleResultMessage() = default;
    std::shared_ptr<Nivorn::Profile> profile;
    // An empty message reads as a loss until its result is set.
    BattleResultType result = BattleResultType::Lose;
};

}  // namespace Battles

namespace Profiles {

// Adds only a type and a FullName; the profile, its accessor and Fields come from the base. It
// can't be passed where a Message is expected.
class ProfileBecomesCurrentMessage : public MessageDetail::ProfileMessage {
public:
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Profiles.ProfileBecomesCurrentMessage";
    using ProfileMessage::ProfileMessage;

private:
    friend struct JsonDetail::RecordFactory;
    // Inheriting constructors does not bring in the default one with public access, so it is
    // declared here for the factory.
    ProfileBecomesCurrentMessage() = default;
};

class ProfileChangesOwnerMessage : public MessageDetail::ProfileMessage {
public:
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Profiles.ProfileChangesOwnerMessage";
    using ProfileMessage::ProfileMessage;

private:
    friend struct JsonDetail::RecordFactory;
    ProfileChangesOwnerMessage() = default;
};

}  // namespace Profiles

namespace Shared::Profiles::Messages {

// The same shape as the two profile messages above; the distinct type is what tells a deletion
// from them.
class ProfileDeleteMessage : public MessageDetail::ProfileMessage {
public:
    static constexpr std::string_view FullName =
        "VantrelLab.Nivorn.Shared.Profiles.Messages.ProfileDeleteMessage";
    using ProfileMessage::ProfileMessage;

private:
    friend struct JsonDetail::RecordFactory;
    ProfileDeleteMessage() = default;
};

}  // namespace Shared::Profiles::Messages
}  // namespace VantrelLab::Nivorn
