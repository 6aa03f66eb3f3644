// App_Store: the platform app store's pages, opened through the platform's open-address service
// with the store's address and ids from the settings: the developer page
// ("/store/apps/dev?id=" + developer id) and the game's details page ("/store/apps/details?id="
// + package id). Headless, the request is recorded; a window hands it to the system.
#pragma once

enum class App_Store_Page { Developer, Details };

// False (with an error line) when the address cannot be opened.
bool Open_App_Store_Page(App_Store_Page page);
