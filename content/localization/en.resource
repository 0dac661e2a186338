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
    </section>
  </resource>
</resources>
