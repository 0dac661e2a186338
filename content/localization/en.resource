<?xml version="1.0" encoding="utf-8"?>
<resources>
  <resource name="en" type="text">
    <section name="common">
      <text id="EXIT_TITLE" text="Leave Orvalesca?"/>
      <text id="EXIT_TEXT_0" text="The spell is not finished yet."/>
      <text id="EXIT_TEXT_1" text="Your progress is kept"/>
      <text id="EXIT_TEXT_2" text="until you come back."/>
      <text id="expert" text="Old Master Orval"/>
      <text id="BUTTON_YES" text="Yes"/>
      <text id="BUTTON_NO" text="No"/>
      <text id="BUTTON_OK" text="Ok"/>
      <text id="BUTTON_CANCEL" text="Cancel"/>
      <text id="BUTTON_DEFAULTS" text="Defaults"/>
      <text id="OPTIONS_TITLE" text="Options"/>
      <text id="OPTIONS_SOUND" text="Sounds"/>
      <text id="OPTIONS_MUSIC" text="Music"/>
      <text id="OPTIONS_FULL_SCREEN" text="Full screen"/>
      <text id="OPTIONS_RELAX_MODE" text="Relax mode"/>
      <text id="HELP_PAGE_1" text="Swap two chips to line up three of a colour."/>
      <text id="HELP_PAGE_2" text="Bring every key down to the bottom of the board."/>
      <text id="HELP_PAGE_3" text="Totems cast spells when their mana is full."/>
      <text id="icon_bomb_popup" text="Bomb: blasts the chips around a cell."/>
      <text id="icon_time_popup" text="Swap: trade any two chips."/>
      <text id="icon_explosion_popup" text="Explosion: clears a row and a column."/>
      <text id="icon_shuffle_popup" text="Reshuffle: deals the board anew."/>
      <text id="icon_discard_popup" text="Discard: removes every chip of a colour."/>
      <text id="good_combo" text="Good combo x"/>
      <text id="excellent_combo" text="Excellent combo x"/>
      <text id="perfect_combo" text="Perfect combo x"/>
      <text id="GAME_MENU_EXIT" text="Main menu"/>
      <text id="GAME_MENU_BACK" text="Back to game"/>
      <text id="GAME_MENU_HELP" text="Help"/>
    </section>
  </resource>
</resources>
