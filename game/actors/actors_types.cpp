#include "game/actors/actors_types.h"

#include "engine/scene/register.h"
#include "game/actors/AppearanceRandomisers.h"
#include "game/actors/ArrowMove.h"
#include "game/actors/ClickToggles.h"
#include "game/actors/DeveloperTests.h"
#include "game/actors/DrawMiniMap.h"
#include "game/actors/EditorMarkers.h"
#include "game/actors/EnemyController.h"
#include "game/actors/LaserScript.h"
#include "game/actors/LookAtPlayer.h"
#include "game/actors/RootMotionOff.h"
#include "game/actors/SelfRemovers.h"
#include "game/actors/Spinners.h"
#include "game/actors/Trigger_Missile.h"

void register_actors_types(lf::TypeRegistry& registry) {
    using lf::register_type;
    register_type<LookAtPlayer>(registry, "LookAtPlayer");
    register_type<EnemyController>(registry, "EnemyController");
    register_type<Trigger_Missile>(registry, "Trigger_Missile");
    register_type<LaserScript>(registry, "LaserScript");
    register_type<ChangeTerrorist_M>(registry, "ChangeTerrorist_M");
    register_type<ChangeTerroristmaterial>(registry, "ChangeTerroristmaterial");
    register_type<Changematerial>(registry, "Changematerial");
    register_type<RotateNala>(registry, "RotateNala");
    register_type<RotateNali>(registry, "RotateNali");
    register_type<RotateThisGO>(registry, "RotateThisGO");
    register_type<DestoryThisGO>(registry, "DestoryThisGO");
    register_type<ImpactDestroyer>(registry, "ImpactDestroyer");
    register_type<MuzzleDestroyerScript>(registry, "MuzzleDestroyerScript");
    register_type<BL_DeadTime>(registry, "BL_DeadTime");
    register_type<ArrowMove>(registry, "ArrowMove");
    register_type<DrawMiniMap>(registry, "DrawMiniMap");
    register_type<RootMotionOff>(registry, "RootMotionOff");
    register_type<BL_StopCAM>(registry, "BL_StopCAM");
    register_type<BL_VisibleBG>(registry, "BL_VisibleBG");
    register_type<DrawFakeImage>(registry, "DrawFakeImage");
    register_type<DrawFakeImage1>(registry, "DrawFakeImage1");
    register_type<Temp>(registry, "Temp");
    register_type<Test>(registry, "Test");
    register_type<TestNav>(registry, "TestNav");
    register_type<TestTime>(registry, "TestTime");
    register_type<TestForce>(registry, "TestForce");
}
