<?xml version="1.0" encoding="utf-8"?>
<resources>
  <resource name="en" type="text">
    <section name="common">
      <text id="EXIT_TITLE" text="Leave Orvalesca?"/>
      <text id="EXIT_TEXT_0" text="The spell is not finished yet."/>
      <text id="EXIT_TEXT_1" text="Your progress is kept"/>
      <text id="EXIT_TEXT_2" text="until you come back."/>
      <text id="expert" text="Old Master Orval"/>
    </section>
  </resource>
</resources>
