#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/classes/component.h"

using namespace plat;

namespace {

// Records what it is told and holds one reference that it must drop when the
// referenced component goes.
class TSpy : public TComponent {
 public:
  explicit TSpy(TComponent* owner, std::vector<std::string>* log = nullptr)
      : TComponent(owner), FLog(log) {}
  ~TSpy() override {
    if (FLog) FLog->push_back("~" + GetName());
  }
  TComponent* Ref = nullptr;
  int Inserts = 0, Removes = 0;

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (operation == opInsert) ++Inserts;
    else ++Removes;
    if (operation == opRemove && component == Ref) Ref = nullptr;
  }

 private:
  std::vector<std::string>* FLog;
};

TEST(TComponent, OwnerFreesOwnedLastCreatedFirst) {
  std::vector<std::string> log;
  {
    auto form = std::make_unique<TSpy>(nullptr, &log);
    form->SetName("Form");
    auto* a = new TSpy(form.get(), &log);
    a->SetName("A");
    auto* b = new TSpy(form.get(), &log);
    b->SetName("B");
    auto* inner = new TSpy(a, &log);
    inner->SetName("Inner");
    EXPECT_EQ(form->GetComponentCount(), 2);
    EXPECT_EQ(form->GetComponent(1), b);
    EXPECT_EQ(b->GetComponentIndex(), 1);
    EXPECT_EQ(form->FindComponent("a"), a);
    EXPECT_EQ(inner->GetOwner(), a);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"~Form", "~B", "~A", "~Inner"}));
}

TEST(TComponent, FreeingOneRemovesItFromItsOwnerAndNotifiesTheTree) {
  TSpy form(nullptr);
  auto* holder = new TSpy(&form);
  auto* target = new TSpy(&form);
  EXPECT_EQ(form.Inserts, 2);
  EXPECT_EQ(holder->Inserts, 0);  // an insertion is news to the owner only
  holder->Ref = target;
  delete target;
  EXPECT_EQ(form.GetComponentCount(), 1);
  EXPECT_EQ(form.Removes, 1);
  EXPECT_EQ(holder->Ref, nullptr);
  EXPECT_THROW(form.GetComponent(1), EListError);
}

TEST(TComponent, FreeNotificationReachesAnotherOwnerTree) {
  TSpy formA(nullptr), formB(nullptr);
  auto* source = new TSpy(&formA);
  auto* client = new TSpy(&formB);
  client->Ref = source;
  source->FreeNotification(client);
  EXPECT_TRUE(source->HasState(csFreeNotification));
  delete source;
  EXPECT_EQ(client->Ref, nullptr);
  // The subscription ended with the source; freeing the client later is clean.
  auto* second = new TSpy(&formA);
  second->FreeNotification(client);
  second->RemoveFreeNotification(client);
  client->Ref = second;
  delete second;
  EXPECT_EQ(client->Ref, second) << "an ended subscription still notified";
  client->Ref = nullptr;
}

TEST(TComponent, SubscribedSiblingsLetGoWhileTheOneLeavingIsWhole) {
  // B goes first (last created); A still holds it and must let go in time,
  // told while B is still whole. Freeing the owner sends no removal down its
  // tree: a reference to a sibling takes a subscription.
  struct TChecker : TSpy {
    using TSpy::TSpy;
    ~TChecker() override { EXPECT_EQ(Ref, nullptr) << "reference to a freed sibling"; }
    bool* ToldWhole = nullptr;

   protected:
    void Notification(TComponent* component, TOperation operation) override {
      if (operation == opRemove && component == Ref) *ToldWhole = dynamic_cast<TSpy*>(component) != nullptr;
      TSpy::Notification(component, operation);
    }
  };
  bool toldWhole = false;
  auto form = std::make_unique<TSpy>(nullptr);
  auto* a = new TChecker(form.get());
  a->ToldWhole = &toldWhole;
  auto* b = new TSpy(form.get());
  a->Ref = b;
  b->FreeNotification(a);
  form.reset();
  EXPECT_TRUE(toldWhole);
}

TEST(TComponent, LoadingAndDesigningReachTheWholeTree) {
  TSpy form(nullptr);
  auto* panel = new TSpy(&form);
  auto* button = new TSpy(panel);
  form.SetLoading(true);
  EXPECT_TRUE(button->HasState(csLoading));
  button->Loaded();
  EXPECT_FALSE(button->HasState(csLoading));
  EXPECT_TRUE(panel->HasState(csLoading));
  form.SetLoading(false);
  EXPECT_FALSE(panel->HasState(csLoading));

  form.SetDesigning(true);
  EXPECT_TRUE(button->HasState(csDesigning));
  auto* late = new TSpy(panel);  // joins a designed tree: designed too
  EXPECT_TRUE(late->HasState(csDesigning));
  EXPECT_FALSE(late->HasState(csLoading));
}

TEST(TComponent, NamesAreIdentifiersUniqueInTheOwner) {
  TSpy form(nullptr), other(nullptr);
  auto* a = new TSpy(&form);
  auto* b = new TSpy(&form);
  a->SetName("Edit1");
  EXPECT_THROW(b->SetName("EDIT1"), EInvalidOperation);
  EXPECT_EQ(b->GetName(), "");
  for (const char* bad : {"1Edit", "Edit 1", "Edit-1", "Ä"}) EXPECT_THROW(b->SetName(bad), EInvalidOperation) << bad;
  b->SetName("_Edit2");
  a->SetName("Edit1");  // the same name again is no clash with itself
  b->SetName("");
  // Moving a component into an owner that has its name fails and moves nothing.
  auto* stranger = new TSpy(&other);
  stranger->SetName("Edit1");
  EXPECT_THROW(form.InsertComponent(stranger), EInvalidOperation);
  EXPECT_EQ(stranger->GetOwner(), &other);
  EXPECT_EQ(form.GetComponentCount(), 2);
  stranger->SetName("Edit3");
  form.InsertComponent(stranger);
  EXPECT_EQ(stranger->GetOwner(), &form);
  EXPECT_EQ(other.GetComponentCount(), 0);
  EXPECT_EQ(other.Removes, 1);
}

}  // namespace
